// The window's typeface belongs to the window: neither the application font
// nor a platform theme changes a control, and labels measure themselves in
// the font they draw with, condensed only where a face is too wide for their
// room.
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QStyle>
#include <map>

#include "app/FormFixture.h"
#include "qt/QtAccess.h"
#include "qt/Typeface.h"

namespace {

TEST(PreferredFamily, MetricCompatibleFacesFirst)
{
    const struct {
        QStringList installed;
        const char* chosen;
    } cases[] = {
        // The face of the design, where someone has it.
        {{"DejaVu Sans", "Liberation Sans", "MS Sans Serif"}, "MS Sans Serif"},
        // Faces with the widths of the design's, in this order.
        {{"Nimbus Sans", "Arimo", "DejaVu Sans", "Liberation Sans"}, "Liberation Sans"},
        {{"DejaVu Sans", "Nimbus Sans", "Arimo"}, "Arimo"},
        {{"DejaVu Sans", "Nimbus Sans"}, "Nimbus Sans"},
        {{"Nimbus Sans L"}, "Nimbus Sans L"},
        // A face that several foundries offer is listed once for each.
        {{"Nimbus Sans [UKWN]", "Nimbus Sans [urw]"}, "Nimbus Sans"},
        {{"liberation sans"}, "Liberation Sans"},
        // A narrow cut is another face; none of the list: the desktop's sans-serif.
        {{"Liberation Sans Narrow", "Nimbus Sans Narrow [urw]", "DejaVu Sans"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed.join(QLatin1String(", ")).toStdString());
        EXPECT_EQ(PreferredFamily(c.installed), QString::fromLatin1(c.chosen));
    }
}

struct Shown {
    QRect geometry;
    QString family;
    int pixelSize;
    QColor text;
    bool operator==(const Shown&) const = default;
};

std::map<std::string, Shown> Controls()
{
    std::map<std::string, Shown> shown;
    for (TComponent* c : Form1->Components())
        if (auto* control = dynamic_cast<TControl*>(c))
            if (QWidget* w = QtWidget(control))
                shown[control->Name] = {w->geometry(), QFontInfo(w->font()).family(), w->font().pixelSize(),
                                        w->palette().color(QPalette::WindowText)};
    return shown;
}

std::vector<TLabel*> Labels()
{
    std::vector<TLabel*> labels;
    for (TComponent* c : Form1->Components())
        if (auto* label = dynamic_cast<TLabel*>(c))
            labels.push_back(label);
    return labels;
}

int NaturalWidth(const TLabel& label, int stretch)
{
    QLabel probe(static_cast<const QLabel*>(QtWidget(label))->text());
    QFont font = QtWidget(label)->font();
    font.setStretch(stretch);
    probe.setFont(font);
    return probe.sizeHint().width();
}

// Every label shows its whole text, inside its room, on no other control.
void ExpectWholeLabels()
{
    for (TLabel* label : Labels()) {
        SCOPED_TRACE(label->Name);
        const auto* w = static_cast<const QLabel*>(QtWidget(label));
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(w->text()));
        EXPECT_GE(w->height(), w->fontMetrics().height());
        EXPECT_LE(label->Left() + label->Width(), label->RoomRight());
        for (const TControl* other : label->Parent()->Controls()) {
            if (other != label) {
                EXPECT_FALSE(w->geometry().intersects(QtWidget(other)->geometry())) << "overlaps " << other->Name;
            }
        }
    }
}

void SendThemeChange()
{
    // What a platform theme sends every widget once its settings change.
    for (QWidget* w : QApplication::allWidgets()) {
        QEvent theme(QEvent::ThemeChange);
        QApplication::sendEvent(w, &theme);
        QEvent font(QEvent::FontChange);
        QApplication::sendEvent(w, &font);
    }
    QApplication::processEvents();
}

TEST_F(MainWindow, DesktopFontsAndThemesChangeNoControl)
{
    Show();
    const auto before = Controls();
    ASSERT_EQ(before.at("Label6").family, UiFamily());
    ExpectWholeLabels();

    const QFont wide(QStringLiteral("DejaVu Sans"), 14, QFont::Bold, true);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"application font", [&] { QApplication::setFont(wide); }},
        {"application font by pixels",
         [&] {
             QFont f(QStringLiteral("DejaVu Serif"));
             f.setPixelSize(20);
             f.setStretch(QFont::Expanded);
             QApplication::setFont(f);
         }},
        // A theme that is switched anew: its style and palette.
        {"style and palette",
         [&] {
             QApplication::setStyle(QStringLiteral("Fusion"));
             QApplication::setPalette(QApplication::style()->standardPalette());
         }},
        // A desktop theme (KDE's, say) also sets fonts for classes of widgets.
        {"fonts of widget classes",
         [&] {
             for (const char* cls : {"QWidget", "QLabel", "QGroupBox", "QLineEdit", "QPushButton", "QScrollArea"})
                 QApplication::setFont(wide, cls);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        SendThemeChange();
        EXPECT_EQ(Controls(), before);
        ExpectWholeLabels();
    }
    for (const char* cls : {"QWidget", "QLabel", "QGroupBox", "QLineEdit", "QPushButton", "QScrollArea"})
        QApplication::setFont(QApplication::font(), cls);
}

// A face wider than the design's, here DejaVu Sans: the labels that no longer
// fit their room are condensed just enough, and nothing moves.
TEST_F(MainWindow, LabelsFollowTheirFontAndCondenseWhereTooWide)
{
    const QString wider = QStringLiteral("DejaVu Sans");
    ASSERT_TRUE(QFontDatabase::families().contains(wider)) << "test.sh installs fonts-dejavu-core";
    Show();
    const auto before = Controls();
    for (TLabel* label : Labels())
        EXPECT_EQ(label->Stretch(), 0) << label->Name << ": the design's face fits everywhere";

    QFont font = QtWidget(Form1)->font();
    font.setFamily(wider);
    QtWidget(Form1)->setFont(font);
    QApplication::processEvents();

    int condensed = 0;
    for (TLabel* label : Labels()) {
        SCOPED_TRACE(label->Name);
        EXPECT_EQ(QFontInfo(QtWidget(label)->font()).family(), wider);
        EXPECT_EQ(QtWidget(label)->pos(), before.at(label->Name).geometry.topLeft());
        const int room = label->RoomRight() - label->Left();
        if (NaturalWidth(*label, 0) <= room) {
            EXPECT_EQ(label->Stretch(), 0);
            continue;
        }
        ++condensed;
        EXPECT_GT(label->Stretch(), TLabel::NarrowestStretch);
        EXPECT_LT(label->Stretch(), 100);
        EXPECT_GT(NaturalWidth(*label, label->Stretch() + 1), room) << "condensed more than needed";
    }
    // The note under the group box and the t prompt are wider than their rooms in this face.
    EXPECT_GE(condensed, 2);
    for (TComponent* c : Form1->Components()) {
        if (auto* control = dynamic_cast<TControl*>(c); control && QtWidget(control) && !dynamic_cast<TLabel*>(c)) {
            EXPECT_EQ(QtWidget(control)->geometry(), before.at(control->Name).geometry) << control->Name;
        }
    }
    ExpectWholeLabels();

    // Back in the design's face, nothing is condensed and every label has its old size.
    QtWidget(Form1)->setFont(WindowFont(11));
    QApplication::processEvents();
    for (TLabel* label : Labels())
        EXPECT_EQ(label->Stretch(), 0) << label->Name;
    EXPECT_EQ(Controls(), before);
}

}  // namespace
