#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "app/FormFixture.h"
#include "plot/Lemniscate.h"
#include "qt/QtAccess.h"

namespace {

// PiValue * 30 / 180 in extended precision, rounded once to a double, worked
// out bit for bit apart from the program (exact rational arithmetic).
constexpr double Rad30 = 0x1.0c1523836d8e0p-1;  // 0.5235987756666667

// The entry's table of cases (tests/app/entry_cases.json), which the page's
// suite plays too; the build copies it beside the suite, where it runs.
QJsonObject EntryCases()
{
    QFile file(QStringLiteral("entry_cases.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A double as the table writes it: decimal, hexadecimal ("0x1.8p-1") or
// "inf", with a sign or none; whatever the locale.
double ParseDouble(const QString& text)
{
    const std::string all = text.toStdString();
    std::string_view s = all;
    const bool negative = s.starts_with('-');
    if (negative)
        s.remove_prefix(1);
    std::chars_format format = std::chars_format::general;
    if (s.starts_with("0x")) {
        s.remove_prefix(2);
        format = std::chars_format::hex;
    }
    double value = NAN;
    std::from_chars(s.data(), s.data() + s.size(), value, format);
    return negative ? -value : value;
}

void ExpectAxes(bool drawn)
{
    TCanvas* c = Form1->Image1->Canvas();
    for (const TPoint p : {TPoint{10, 288}, TPoint{534, 288}, TPoint{272, 10}, TPoint{272, 576}, TPoint{272, 288}})
        EXPECT_EQ(c->Pixel(p.X, p.Y), drawn ? clYellow : clWhite) << p.X << "," << p.Y;
    for (const TPoint p : {TPoint{9, 288}, TPoint{535, 288}, TPoint{544, 288}, TPoint{272, 9}, TPoint{273, 300}})
        EXPECT_EQ(c->Pixel(p.X, p.Y), clWhite) << p.X << "," << p.Y;
}

}  // namespace

// One press of "OK" from a known state: the drawing area hidden and white
// after "Nové zadání", and a curve that was being drawn with tUpper 0.25 and
// a = 7.
TEST_F(MainWindow, OkStoresValuesReportsRejectsAndDrawsAxes)
{
    const QJsonObject table = EntryCases();
    const QJsonArray cases = table[QStringLiteral("cases")].toArray();
    ASSERT_GT(cases.size(), 20) << "the table of cases, entry_cases.json, beside the suite";
    const QJsonObject boxes = table[QStringLiteral("boxes")].toObject();
    StopTimer();
    Show();
    for (const QJsonValue& value : cases) {
        const QJsonObject row = value.toObject();
        const QString t = row[QStringLiteral("t")].toString(), a = row[QStringLiteral("a")].toString();
        const QString gives = row[QStringLiteral("gives")].toString();
        const bool shown = gives == QStringLiteral("drawing");  // the area visible with its axes
        const double tUpper = ParseDouble(row[QStringLiteral("tUpper")].toString());
        const auto aAfter = std::int32_t(row[QStringLiteral("a after")].toInteger());
        SCOPED_TRACE(testing::Message() << "t=\"" << t.toStdString() << "\" a=\"" << a.toStdString() << "\"");
        ASSERT_FALSE(std::isnan(tUpper));
        Click(Form1->Button3);
        ASSERT_FALSE(Form1->Image1->Visible());
        Plot.tUpper = 0.25;
        Plot.a = 7;
        Form1->Edit1->SetText(t.toStdU16String());
        Form1->Edit2->SetText(a.toStdU16String());

        SeenBox seen;
        std::optional<ExpectedBox> answer;
        if (!shown)
            answer.emplace(KeyAnswer(Qt::Key_Return, &seen));
        Click(Form1->Button1);
        EXPECT_EQ(Plot.t, -90.0);  // "OK" never moves t

        EXPECT_EQ(Plot.tUpper, tUpper);
        EXPECT_FALSE(std::isnan(Plot.tUpper));
        EXPECT_EQ(Plot.a, aAfter);
        EXPECT_EQ(Form1->Image1->Visible(), shown);
        ExpectAxes(shown);
        if (!shown) {
            ASSERT_EQ(seen.count, 1);
            EXPECT_EQ(seen.caption, "lemniskata");
            EXPECT_EQ(seen.text, boxes[gives].toString());
            EXPECT_EQ(seen.icon, gives == QStringLiteral("overflow") ? QMessageBox::Critical : QMessageBox::NoIcon);
        }
    }
}

// Ten million digits pasted into the t field arrive whole, and "OK" gives
// what such a text calls for: the overflow error, with nothing stored.
TEST_F(MainWindow, TenMillionDigitsPastedGiveTheOverflowError)
{
    StopTimer();
    Show();
    const QString digits(10000000, u'7');
    QGuiApplication::clipboard()->setText(digits);
    Form1->Edit1->SetFocus();
    QTest::keyClick(QtWidget(Form1->Edit1), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Form1->Edit1->Text().size(), std::size_t(digits.size()));
    Type(Form1->Edit2, "200");
    Plot.tUpper = 0.25;
    Plot.a = 7;
    SeenBox seen;
    const auto answer = AnswerWithKey(Qt::Key_Return, &seen);
    Click(Form1->Button1);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.text, "Floating point overflow.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(Plot.tUpper, 0.25);
    EXPECT_EQ(Plot.a, 7);
    EXPECT_TRUE(Form1->Edit1->Text() == digits.toStdU16String());
}

TEST_F(MainWindow, AxesPixelsOnTheFreshSurface)
{
    StopTimer();
    Show();
    Type(Form1->Edit1, "30");
    Type(Form1->Edit2, "200");
    EXPECT_FALSE(Form1->Image1->HasPicture());
    Click(Form1->Button1);
    ASSERT_TRUE(Form1->Image1->HasPicture());
    EXPECT_TRUE(Form1->Image1->Visible());
    ExpectAxes(true);
    EXPECT_EQ(Plot.tUpper, Rad30);
    EXPECT_NEAR(Plot.tUpper, 0.5236, 1e-4);
    EXPECT_EQ(Plot.a, 200);
    EXPECT_EQ(Plot.t, -70.0);
    EXPECT_EQ(Form1->Image1->Canvas()->Pen.Color, clYellow);
    EXPECT_EQ(Form1->Image1->Canvas()->Pen.Width, 1);
}

// A rejected t with a digit before the offending character leaves the gate
// open: the tracer draws, although no axes were drawn and the area is hidden.
TEST_F(MainWindow, RejectedTStillStartsTheTracer)
{
    Show();
    Click(Form1->Button3);
    Type(Form1->Edit1, "30 ");
    Type(Form1->Edit2, "200");
    Plot.a = 200;
    const auto answer = AnswerWithKey(Qt::Key_Return);
    Click(Form1->Button1);
    EXPECT_EQ(Plot.tUpper, 30.0);
    EXPECT_TRUE(WaitUntil([] { return Plot.t > -80.0; }, 20000));
    EXPECT_FALSE(Form1->Image1->Visible());
}

// "OK" again while a curve is drawn: t carries on, the next segments lie on
// the new curve, and the old curve stays on the surface (but for the axes,
// drawn again over it).
TEST_F(MainWindow, SecondOkWhileDrawingKeepsTAndTakesTheNewScale)
{
    Show();
    Type(Form1->Edit1, "30");
    Type(Form1->Edit2, "200");
    Click(Form1->Button1);
    ASSERT_TRUE(WaitUntil([] { return Plot.t > 1.5; }, 30000));  // most of the loops
    const QImage oldCurve = QtImage(*Form1->Image1->Bitmap()).copy();

    Form1->Edit2->SetText(u"100");
    const double before = Plot.t;
    Click(Form1->Button1);
    EXPECT_GE(Plot.t, before);
    EXPECT_EQ(Plot.a, 100);
    ASSERT_TRUE(WaitUntil([before] { return Plot.t > before + 1; }, 20000));
    ExpectAxes(true);

    // between ticks the pen rests on the point of the new curve at t
    const CurvePoint p = LemniscatePoint(100, Plot.t);
    const PixelPoint end = ToPixel(p.x, p.y, 272, 288);
    EXPECT_EQ(Form1->Image1->Canvas()->PenPos(), (TPoint{end.X, end.Y}));

    const QImage now = QtImage(*Form1->Image1->Bitmap());
    int kept = 0;
    for (int y = 0; y < oldCurve.height(); ++y)
        for (int x = 0; x < oldCurve.width(); ++x)
            if (oldCurve.pixel(x, y) == qRgb(0, 0, 0) && x != 272 && y != 288) {
                ASSERT_EQ(now.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
                ++kept;
            }
    EXPECT_GT(kept, 100);
}

// An input error box of "OK" does not hold up a curve already on its way.
TEST_F(MainWindow, CurveGoesOnDrawingWhileAnInputErrorIsShown)
{
    Show();
    Type(Form1->Edit1, "30");
    Type(Form1->Edit2, "200");
    Click(Form1->Button1);
    ASSERT_TRUE(WaitUntil([] { return Plot.t > -60.0; }, 20000));
    Form1->Edit2->SetText(u"abc");
    double atOpen = 0, atClose = 0;
    SeenBox seen;
    const auto answer = AnswerNextBox([&](QMessageBox& box) {
        Record(box, seen);
        atOpen = Plot.t;
        WaitUntil([&] { return Plot.t > atOpen + 1; }, 20000);
        atClose = Plot.t;
        ::PressKey(box, Qt::Key_Return);
    });
    Click(Form1->Button1);
    EXPECT_EQ(seen.count, 1);
    EXPECT_GT(atClose, atOpen + 1);
}

// After "Nové zadání", whatever came before: empty fields, focus in the t
// field, tUpper 0, t -90, a 0, a white hidden surface, the pen as it was.
TEST_F(MainWindow, NewInputResetsEverything)
{
    Show();
    Type(Form1->Edit1, "30");
    Type(Form1->Edit2, "200");
    Click(Form1->Button1);
    ASSERT_TRUE(WaitUntil([] { return Plot.t > 0.5; }, 20000));
    const TPoint penBefore = Form1->Image1->Canvas()->PenPos();

    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        Click(Form1->Button3);
        EXPECT_EQ(Form1->Edit1->Text(), u"");
        EXPECT_EQ(Form1->Edit2->Text(), u"");
        EXPECT_EQ(Focused(), "Edit1");
        EXPECT_EQ(Plot.tUpper, 0.0);
        EXPECT_EQ(Plot.t, -90.0);
        EXPECT_EQ(Plot.a, 0);
        EXPECT_FALSE(Form1->Image1->Visible());
        EXPECT_TRUE(Form1->Timer1->Enabled());
        TCanvas* c = Form1->Image1->Canvas();
        EXPECT_EQ(c->Brush.Color, clWhite);
        EXPECT_EQ(c->Pen.Color, clBlack);
        EXPECT_EQ(c->Pen.Width, 2);
        if (press == 1) {
            EXPECT_EQ(c->PenPos(), penBefore);
        }
        const QImage bitmap = QtImage(*Form1->Image1->Bitmap());
        EXPECT_EQ(bitmap.size(), QSize(545, 577));
        EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32), [] {
            QImage white(545, 577, QImage::Format_RGB32);
            white.fill(Qt::white);
            return white;
        }());
        SpinTicks(20);
        EXPECT_EQ(Plot.t, -90.0);  // the tracer has fallen idle
    }

    // "OK" with the fields still empty: the t message, nothing drawn.
    SeenBox seen;
    const auto answer = AnswerWithKey(Qt::Key_Return, &seen);
    Click(Form1->Button1);
    EXPECT_EQ(seen.text, QString::fromUtf8("t musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu."));
    EXPECT_FALSE(Form1->Image1->Visible());
    EXPECT_EQ(Form1->Image1->Canvas()->Pixel(10, 288), clWhite);
}

TEST_F(MainWindow, NewInputRightAfterStartCreatesThenHidesTheSurface)
{
    StopTimer();
    Show();
    EXPECT_FALSE(Form1->Image1->HasPicture());
    Click(Form1->Button3);
    ASSERT_TRUE(Form1->Image1->HasPicture());
    EXPECT_FALSE(Form1->Image1->Visible());
    EXPECT_EQ(Form1->Image1->Canvas()->Pixel(272, 288), clWhite);
    EXPECT_EQ(Form1->Image1->Canvas()->Pen.Width, 1);  // untouched default pen
    EXPECT_EQ(Plot.t, -90.0);
    EXPECT_EQ(Focused(), "Edit1");
}

// The whole job on the real window: typed values, "OK", and the timer draws
// the whole lemniscate inside its known bounds.
TEST_F(MainWindow, WholeCurveEndToEnd)
{
    Show();
    Type(Form1->Edit1, "30");
    Type(Form1->Edit2, "200");
    Click(Form1->Button1);
    ASSERT_TRUE(WaitUntil([] { return Plot.t > 201.0; }, 90000));
    TCanvas* c = Form1->Image1->Canvas();
    int minX = 545, maxX = -1, minY = 577, maxY = -1;
    for (int y = 0; y < 577; ++y)
        for (int x = 0; x < 545; ++x)
            if (c->Pixel(x, y) == clBlack) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // Segment ends span columns 73..471 and rows 218..358; the 2-pixel pen
    // reaches one pixel further left and up.
    EXPECT_EQ(minX, 72);
    EXPECT_EQ(maxX, 471);
    EXPECT_EQ(minY, 217);
    EXPECT_EQ(maxY, 358);
    EXPECT_TRUE(Yellow(10, 288));
    EXPECT_TRUE(Yellow(272, 576));
}
