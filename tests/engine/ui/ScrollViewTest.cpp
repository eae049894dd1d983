// Scroll views: drags with momentum and spring-back, positions, wheel, nesting and centre-on-child paging.

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/CenterOnClick.h"
#include "engine/ui/DragScrollView.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

namespace engine::ui::testing {
namespace {

// Pixels for a distance in UI units (1280 units over 2340 pixels).
Vector2 px(float x, float y)
{
    // Drags and taps take screen pixels while the tests think in UI units, so each distance is
    // scaled by 1.828125: 200 units become 365.6 pixels. One factor serves both axes because the
    // root's units are square.
    const float k = 2340.0f / 1280.0f;
    return {x * k, y * k};
}

// Scroll arithmetic shared by the tests below: the content is 1000 tall and the view 600, so the
// view's local y runs from 0 (top of the list) to 400 (end of the list). Expected positions such
// as 200 and 400 come from this, so a change to the card count, cell height or clip region means
// working them out again.
class ScrollViewTest : public UiFixture {
protected:
    // A vertical list, view 400 x 600 at the origin, of ten cards 100 apart: content from y 300 down to -700.
    ScrollViewTest()
    {
        SceneObject& list = world().createObject("List", &root());
        panel = &list.addComponent<Panel>();
        panel->setClipping(Clipping::Clip);
        panel->setBaseClipRegion({0, 0, 400, 600});
        view = &list.addComponent<ScrollView>();
        view->movement = Movement::Vertical;
        SceneObject& g = world().createObject("Grid", &list);
        // The first card's centre lies at 250 and its top edge at 300, which is the top of the
        // 600-tall clip region. The tenth card's centre lies at 250 - 900 = -650, so the content
        // ends at -700.
        g.transform().setLocalPosition({0, 250, 0});
        Grid& grid = g.addComponent<Grid>();
        grid.cellHeight = 100;
        grid.arrangement = Arrangement::Vertical;
        for (int i = 0; i < 10; ++i) {
            Sprite& card = add<Sprite>("Card_" + std::to_string(i), &g, {0, 0}, {380, 100});
            // No scroll view is assigned here. The drags in the tests move the list only because
            // the component finds the view above it.
            card.gameObject().addComponent<DragScrollView>();
        }
        // The cards were all made at {0, 0}. They are spread out here, because some tests read
        // bounds or positions without stepping a frame first.
        grid.Reposition();
    }

    float y() const { return view->transform().localPosition().y; }
    // The default of 180 frames is three seconds at 60 frames a second, long enough for a glide
    // and a spring-back to end.
    void settle(int frames = 180) { stepFrames(frames); }

    Panel* panel = nullptr;
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, ContentBoundsAndPositionAreReadable)
{
    const Bounds b = view->bounds();
    // Ten cells of 100 give 1000, and that is more than the 600 of the view, which is why
    // shouldMove() holds.
    EXPECT_FLOAT_EQ(b.size().y, 1000.0f);
    EXPECT_FLOAT_EQ(b.max().y, 300.0f);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    EXPECT_TRUE(view->shouldMove());
}

TEST_F(ScrollViewTest, DraggedPastEitherEndItSpringsBackInsideItsBounds)
{
    touch().drag("Root/List/Grid/Card_2", px(0, -200), 4);  // pull the top down into view
    // Pulled past its end, the content gives way by less than the finger travels: 200 units of
    // drag must leave it between 50 and 200 units out, before the spring brings it back to 0.
    EXPECT_GT(y(), -200.0f);
    EXPECT_LT(y(), -50.0f);
    settle();
    EXPECT_NEAR(y(), 0.0f, 0.5f);

    // The 1200 units are far more than the 400 the list can travel, so the release happens beyond
    // the lower end and the view must come back to 1000 - 600 = 400.
    touch().drag("Root/List/Grid/Card_2", px(0, 1200), 6);  // push past the bottom
    settle();
    EXPECT_NEAR(y(), 400.0f, 0.5f);
    // The constrain offset is the move still needed to bring the content back inside, so it must
    // be about zero once the view rests at an end.
    EXPECT_LT(view->constrainOffset().magnitude(), 0.5f);
}

TEST_F(ScrollViewTest, AQuickDragGlidesOnAndStops)
{
    int stopped = 0;
    view->onStoppedMoving.push_back([&] { ++stopped; });
    touch().drag("Root/List/Grid/Card_3", px(0, 120), 3);
    // Read straight after the release, so anything gained in the next five frames comes from
    // momentum and not from the finger.
    const float released = y();
    stepFrames(5);
    EXPECT_GT(y(), released + 1.0f);
    settle();
    // The callback is called once for the whole glide, not again for the frames in which the view
    // already rests.
    EXPECT_EQ(stopped, 1);
    EXPECT_LE(y(), 400.0f + 0.5f);
}

TEST_F(ScrollViewTest, AVerticalViewIgnoresHorizontalDrags)
{
    // The drag is diagonal on purpose: its 150 units sideways must be dropped entirely while its
    // upward part still scrolls.
    touch().drag("Root/List/Grid/Card_3", px(150, 100), 3);
    EXPECT_FLOAT_EQ(view->transform().localPosition().x, 0.0f);
    EXPECT_GT(y(), 0.0f);
}

TEST_F(ScrollViewTest, ResetMoveToEndAndDragAmountPlaceTheView)
{
    // These calls place the view at once, without momentum or spring, so no frame is stepped
    // between a call and its check.
    view->MoveToEnd();
    EXPECT_NEAR(y(), 400.0f, 1e-3f);
    view->ResetPosition();
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
    // The amount is a share of the 400 units of travel, so 0.5 gives 200.
    view->SetDragAmount(0.0f, 0.5f);
    EXPECT_NEAR(y(), 200.0f, 1e-3f);
    // The clipping rectangle stays on screen: its offset moves back as the panel moves.
    EXPECT_NEAR(panel->clipOffset().y, -200.0f, 1e-3f);
}

TEST_F(ScrollViewTest, WheelStepsMoveTheContentAndStopAtTheEnds)
{
    // A step of -1 moves the content up by 60. Three steps the other way would give 60 - 180 =
    // -120, but the wheel stops at 0 at once instead of overshooting and springing back.
    view->wheelStep = 60;
    touch().scroll("Root/List/Grid/Card_1", -1.0f);
    EXPECT_NEAR(y(), 60.0f, 1e-3f);
    touch().scroll("Root/List/Grid/Card_1", 3.0f);
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(ScrollViewTest, CardsOutsideTheViewCannotBeTapped)
{
    int taps = 0;
    // Card 8 has its centre at 250 - 800 = -550, below the view's lower edge at -300. With the
    // list at its end it is raised by 400 to -150 and can be touched.
    world().find("Root/List/Grid/Card_8")->addComponent<Button>().addOnClick([&] { ++taps; });
    EXPECT_FALSE(touch().canTap("Root/List/Grid/Card_8"));
    view->MoveToEnd();
    EXPECT_TRUE(touch().canTap("Root/List/Grid/Card_8"));
    touch().tap("Root/List/Grid/Card_8");
    EXPECT_EQ(taps, 1);
}

// A vertical list inside the first page of a horizontal pager of three pages.
class PagerTest : public UiFixture {
protected:
    // The pages sit side by side with centres at 0, 400 and 800, so the pager's x is 0, -400 or
    // -800 when page 0, 1 or 2 is centred.
    PagerTest()
    {
        SceneObject& pagerObject = world().createObject("Pager", &root());
        pagerPanel = &pagerObject.addComponent<Panel>();
        pagerPanel->setClipping(Clipping::Clip);
        pagerPanel->setBaseClipRegion({0, 0, 400, 600});
        pager = &pagerObject.addComponent<ScrollView>();
        pager->movement = Movement::Horizontal;
        SceneObject& pages = world().createObject("Pages", &pagerObject);
        Grid& grid = pages.addComponent<Grid>();
        grid.cellWidth = 400;
        for (int i = 0; i < 3; ++i) {
            Sprite& page = add<Sprite>("Page_" + std::to_string(i), &pages, {0, 0}, {400, 600});
            page.gameObject().addComponent<DragScrollView>();
        }
        grid.Reposition();
        // It goes on the object that holds the pages, since the children of that object are the
        // candidates for centring.
        center = &pages.addComponent<CenterOnChild>();
        center->onCenter = [this](SceneObject& page) { reports.push_back(page.name()); };

        // The list fills the upper part of page 0 (y 50 to 250); the page's centre stays free.
        SceneObject& listObject = world().createObject("List", world().find("Root/Pager/Pages/Page_0"));
        listObject.transform().setLocalPosition({0, 150, 0});
        Panel& listPanel = listObject.addComponent<Panel>();
        listPanel.setClipping(Clipping::Clip);
        listPanel.setBaseClipRegion({0, 0, 400, 200});
        list = &listObject.addComponent<ScrollView>();
        list->movement = Movement::Vertical;
        for (int i = 0; i < 6; ++i) {
            // Inside the list the centres run from 50 down to -450. Card 0 starts at the top edge
            // of the 200-tall clip, card 1 fills its lower half, and the 600 units of content
            // leave 400 to scroll.
            Sprite& card = add<Sprite>("Card_" + std::to_string(i), &listObject, {0, 50.0f - 100.0f * i}, {380, 100});
            card.gameObject().addComponent<DragScrollView>();
        }
    }

    float x() const { return pager->transform().localPosition().x; }

    Panel* pagerPanel = nullptr;
    ScrollView* pager = nullptr;
    ScrollView* list = nullptr;
    CenterOnChild* center = nullptr;
    // Names of the pages passed to onCenter, in order, so that a repeated report shows up as an
    // extra entry.
    std::vector<std::string> reports;
};

TEST_F(PagerTest, AfterADragItSnapsToTheNearestPageAndReportsItOnce)
{
    int finished = 0;
    center->onFinished = [&] { ++finished; };
    touch().drag("Root/Pager/Pages/Page_0", px(-260, 0), 4);
    // The report comes with the release, before the snap has run its course. At -260 page 1 is 140
    // away and page 0 is 260 away, so page 1 wins.
    EXPECT_EQ(reports, (std::vector<std::string>{"Page_1"}));
    stepFrames(240);
    EXPECT_NEAR(x(), -400.0f, 0.5f);
    EXPECT_EQ(reports.size(), 1u);
    // The finish callback belongs to the end of the movement, so it is checked after the 240
    // frames, and the arrival must not add a second report.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(center->centeredObject(), world().find("Root/Pager/Pages/Page_1"));
}

TEST_F(PagerTest, WithTheCentringFlagOffItNeitherSnapsNorReports)
{
    center->bCenterOn = false;
    touch().drag("Root/Pager/Pages/Page_0", px(-260, 0), 4);
    stepFrames(240);
    EXPECT_TRUE(reports.empty());
    // The two limits keep the view clear of both resting places, 0 and -400: it moved but settled
    // between pages.
    EXPECT_LT(x(), -10.0f);
    EXPECT_GT(x(), -390.0f);

    // The flag blocks a direct request too, not just the snap after a drag. The same call is made
    // again below with the flag on to show that the flag made the difference.
    center->CenterOn(world().find("Root/Pager/Pages/Page_2")->transform());
    stepFrames(240);
    EXPECT_TRUE(reports.empty());
    center->bCenterOn = true;
    center->CenterOn(world().find("Root/Pager/Pages/Page_2")->transform());
    stepFrames(240);
    EXPECT_NEAR(x(), -800.0f, 0.5f);
    EXPECT_EQ(reports, (std::vector<std::string>{"Page_2"}));
}

TEST_F(PagerTest, ADisabledCentringComponentLeavesThePagerFree)
{
    center->setEnabled(false);
    touch().drag("Root/Pager/Pages/Page_0", px(-260, 0), 4);
    stepFrames(240);
    EXPECT_TRUE(reports.empty());
    EXPECT_LT(x(), -200.0f);  // glided on past the drag
}

TEST_F(PagerTest, TheFinishCallbackCanBeReplaced)
{
    std::vector<std::string> calls;
    center->onFinished = [&] { calls.push_back("first"); };
    // The finish callback is a single slot, so assigning replaces the earlier handler, unlike the
    // scroll view's onStoppedMoving, which is a list that handlers are added to.
    center->onFinished = [&] { calls.push_back("second"); };
    center->CenterOn(world().find("Root/Pager/Pages/Page_1")->transform());
    stepFrames(240);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(PagerTest, ClickToCentreCentresTheClickedPage)
{
    world().find("Root/Pager/Pages/Page_1")->addComponent<CenterOnClick>();
    // Page 1 moves from centre 400 to 150 and so covers -50 to 350. The part up to 200 lies in the
    // clip, which makes the page touchable while it is still 150 short of centred.
    pager->MoveRelative({-250, 0, 0});  // page 1 partly in view
    touch().tap("Root/Pager/Pages/Page_1");
    stepFrames(240);
    EXPECT_NEAR(x(), -400.0f, 0.5f);
    EXPECT_EQ(reports, (std::vector<std::string>{"Page_1"}));
}

TEST_F(PagerTest, NestedViewsMoveOnTheirOwnAxesAndClipTogether)
{
    SceneObject& card = *world().find("Root/Pager/Pages/Page_0/List/Card_1");
    // The card forwards to the inner list: a vertical drag scrolls it, the pager stays.
    touch().drag("Root/Pager/Pages/Page_0/List/Card_1", px(0, 80), 3);
    stepFrames(120);
    // The list object itself rests at y 150 inside the page, so its scrolling is measured from
    // there and not from 0.
    EXPECT_GT(list->transform().localPosition().y, 150.0f + 10.0f);
    EXPECT_FLOAT_EQ(x(), 0.0f);

    // Sent to the pager instead, a horizontal drag moves the page and the list with it.
    card.getComponent<DragScrollView>()->setScrollView(pager);
    // Undoes the scroll of the first drag, so that card 1 is back in its starting place inside the
    // inner clip before it is touched again.
    list->ResetPosition();
    touch().drag("Root/Pager/Pages/Page_0/List/Card_1", px(-260, 0), 4);
    stepFrames(240);
    EXPECT_NEAR(x(), -400.0f, 0.5f);
    // Cards of the list now lie outside the pager's view and take no touch.
    EXPECT_FALSE(touch().canTap("Root/Pager/Pages/Page_0/List/Card_1"));
}

}  // namespace
}  // namespace engine::ui::testing
