/*
 * Brackets each test with a count of the scheduler's jobs: SetUp waits until none is pending and
 * stores the count, and NewJobs waits again and returns what lies beyond it.
 */
#include "SchedulerFixture.h"

#include <algorithm>
#include <utility>

PrivateCups* SchedulerFixture::s_cups = nullptr;

SchedulerFixture::SchedulerFixture(QStringList resumedQueues) : m_resumedQueues(std::move(resumedQueues)) {}

void SchedulerFixture::TearDownTestSuite()
{
    delete s_cups;
    s_cups = nullptr;
}

void SchedulerFixture::SetUp()
{
    DocFixture::SetUp();
    ASSERT_EQ(s_cups->Problem(), QString());
    for (const QString& queue : m_resumedQueues)
        s_cups->Resume(queue);
    ASSERT_TRUE(s_cups->WaitForJobs());
    m_jobsBefore = s_cups->Jobs().size();
}

std::vector<PrivateCups::Job> SchedulerFixture::NewJobs() const
{
    EXPECT_TRUE(s_cups->WaitForJobs()) << "jobs still waiting";
    std::vector<PrivateCups::Job> jobs = s_cups->Jobs();
    // The minimum keeps the erase inside a list that has become shorter; with 3 jobs before and 5
    // now, the last 2 remain.
    jobs.erase(jobs.begin(), jobs.begin() + qsizetype(std::min(m_jobsBefore, jobs.size())));
    return jobs;
}
