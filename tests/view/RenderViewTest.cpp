#include "support/AppFixture.h"

#include "view/RenderView.h"

TEST_F(AppFixture, SmokeFirstWindow)
{
    StartApp();
    CRenderView* view = RenderViewOf();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->MakeContextCurrent());
}
