// A label sizes itself to its text in the font it draws with, on every
// toolkit, and is condensed where its room is too narrow.
#include <gtest/gtest.h>

#include "Driver.h"
#include "platform/TForm.h"
#include "platform/TStdCtrls.h"

namespace {

struct LabelOnForm : testing::Test {
    TForm form{nullptr};
    TLabel* label = new TLabel(&form);

    LabelOnForm()
    {
        label->SetBounds(10, 10, 5, 5);
        label->SetParent(&form);
    }
};

}  // namespace

TEST_F(LabelOnForm, SizesItselfToItsText)
{
    EXPECT_EQ(label->Width(), 5) << "no caption yet: the bounds as set";
    label->SetCaption(u"Zadejte a [200]");
    const int width = label->Width(), height = label->Height();
    EXPECT_GT(width, 20);
    EXPECT_GT(height, 5);
    EXPECT_EQ(label->Left(), 10);
    EXPECT_EQ(label->Top(), 10);

    label->SetCaption(u"Zadejte a [200] a ještě něco");
    EXPECT_GT(label->Width(), width);
    label->SetCaption(u"Zadejte a [200]");
    EXPECT_EQ(label->Width(), width);
    EXPECT_EQ(label->Height(), height);
    EXPECT_EQ(label->Stretch(), 0);
}

// The font it draws with changes: its own height, or its parent's where it
// takes the parent's.
TEST_F(LabelOnForm, SizesItselfAgainWhenItsFontChanges)
{
    label->SetCaption(u"Zadejte a [200]");
    const int width = label->Width();
    label->SetFontHeight(-22);
    EXPECT_GT(label->Width(), width * 3 / 2);
    label->SetFontHeight(0);
    EXPECT_EQ(label->Width(), width);

    form.SetFontHeight(-22);
    EXPECT_TRUE(Contract::WaitUntil([&] { return label->Width() > width * 3 / 2; }, 10000))
        << "a parent's font that the label takes";
}

// Where a control of the same parent to its right shares its rows, the label
// is condensed just enough to end before it; its text is never cut off.
TEST_F(LabelOnForm, CondensedWhereItsRoomIsTooNarrow)
{
    label->SetCaption(u"Zadejte horní hodnotu parametru  t [30] ");
    const int full = label->Width();
    ASSERT_EQ(label->Stretch(), 0);

    auto* edit = new TEdit(&form);
    edit->SetBounds(10 + full * 9 / 10, 8, 57, 28);
    edit->SetParent(&form);
    EXPECT_EQ(label->RoomRight(), edit->Left());
    EXPECT_GT(label->Stretch(), 0);
    EXPECT_LT(label->Stretch(), 100);
    EXPECT_LE(label->Left() + label->Width(), edit->Left());

    edit->SetBounds(10 + full + 20, 8, 57, 28);
    EXPECT_EQ(label->Stretch(), 0) << "room again";
    EXPECT_EQ(label->Width(), full);

    edit->SetBounds(10 + full / 4, 8, 57, 28);  // narrower than the narrowest condensing
    EXPECT_EQ(label->Stretch(), TLabel::NarrowestStretch);
    EXPECT_GT(label->Width(), full / 4) << "grown beyond its room rather than cut off";
}
