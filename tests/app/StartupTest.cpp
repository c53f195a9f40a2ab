#include "support/AppFixture.h"

TEST_F(AppFixture, SmokeStart)
{
    StartApp();
    EXPECT_EQ(ExitApp(), 0);
}
