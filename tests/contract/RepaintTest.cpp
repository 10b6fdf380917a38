// How an image's changes reach the screen, read back from the screen on
// every toolkit: the first change after a quiet frame at once; the ones
// after it within the frame not one by one, but together by the frame's
// end, or when Refresh returns.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Driver.h"
#include "platform/TForm.h"
#include "platform/TImage.h"

using namespace Contract;

namespace {

// A shown form with an image whose white bitmap is on the screen, and no
// change yet: its next change is the first after a quiet frame.
class Repaint : public testing::Test {
protected:
    static constexpr std::uint32_t Black = 0x000000;
    static constexpr std::uint32_t White = 0xFFFFFF;

    TForm form{nullptr};
    TImage* image = new TImage(&form);
    TCanvas* canvas = nullptr;

    void SetUp() override
    {
        form.SetClientSize(220, 160);
        image->SetBounds(10, 10, 200, 140);
        image->SetParent(&form);
        form.Show();
        canvas = image->Canvas();
        canvas->Brush.Color = clBlack;
        ASSERT_TRUE(WaitUntil([&] {
            return Shown({0, 0}) == White && Shown({199, 139}) == White;
        })) << "the white bitmap never reached the screen";
    }

    std::uint32_t Shown(TPoint p) { return ScreenPixel(*image, p.X, p.Y); }
    void Dot(TPoint p) { canvas->FillRect({p.X, p.Y, p.X + 1, p.Y + 1}); }

    bool AllShown(const std::vector<TPoint>& dots)
    {
        for (const TPoint& p : dots)
            if (Shown(p) != Black)
                return false;
        return true;
    }
    bool NoneShown(const std::vector<TPoint>& dots)
    {
        for (const TPoint& p : dots)
            if (Shown(p) == Black)
                return false;
        return true;
    }
};

// Dots spread over the area, one change each: `count` of them.
std::vector<TPoint> Spread(int count)
{
    std::vector<TPoint> dots;
    for (int i = 0; i < count; ++i)
        dots.push_back({5 + (i % 12) * 16, 40 + (i / 12) * 9});
    return dots;
}

}  // namespace

class RepaintBurst : public Repaint, public testing::WithParamInterface<int> {};

// The first change is on the screen as soon as it is drawn, with no pass of
// the event loop; those that follow within the frame are not painted one by
// one, but all reach the screen by the frame's end without a Refresh: a few,
// and more than a frame gathers one by one.
TEST_P(RepaintBurst, FirstChangeAtOnceTheRestByTheFrameEnd)
{
    const TPoint first{5, 5};
    Dot(first);
    EXPECT_EQ(Shown(first), Black) << "the first change waited";
    const std::vector<TPoint> rest = Spread(GetParam());
    for (const TPoint& p : rest)
        Dot(p);
    EXPECT_TRUE(NoneShown(rest)) << "the changes within the frame were painted one by one";
    EXPECT_TRUE(WaitUntil([&] { return AllShown(rest); })) << "the frame's changes never reached the screen";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RepaintBurst, testing::Values(3, 100));

// Refresh puts what the frame gathered on the screen before it returns; the
// frame goes on, and a change after it waits for the frame's end as before.
TEST_F(Repaint, RefreshShowsTheGatheredChangesAndTheFrameGoesOn)
{
    Dot({10, 10});
    ASSERT_EQ(Shown({10, 10}), Black);
    const std::vector<TPoint> gathered = {{30, 10}, {190, 130}, {100, 70}};
    for (const TPoint& p : gathered)
        Dot(p);
    ASSERT_TRUE(NoneShown(gathered));
    image->Refresh();
    EXPECT_TRUE(AllShown(gathered)) << "Refresh returned before the gathered changes were on the screen";

    const TPoint after{50, 50};
    Dot(after);
    EXPECT_NE(Shown(after), Black) << "Refresh ended the frame";
    EXPECT_TRUE(WaitUntil([&] { return Shown(after) == Black; }));
}
