#pragma once

#include "support/DocFixture.h"
#include "support/PrivateCups.h"

#include <QStringList>
#include <vector>

// A document fixture with a CUPS scheduler of the suite's own (the suite's SetUpTestSuite makes
// it and adds its queues), counting the jobs that each test sends.
class SchedulerFixture : public DocFixture {
protected:
    // The queues that each test starts with enabled and accepting jobs.
    explicit SchedulerFixture(QStringList resumedQueues = {});

    static void TearDownTestSuite();
    void SetUp() override;

    // The jobs since the test began, once the scheduler has printed them.
    std::vector<PrivateCups::Job> NewJobs() const;

    static PrivateCups* s_cups;

private:
    QStringList m_resumedQueues;
    size_t m_jobsBefore = 0;
};
