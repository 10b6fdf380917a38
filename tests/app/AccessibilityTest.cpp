// What a screen reader learns about the window through Qt's accessibility
// interfaces: the same objects the AT-SPI bridge hands on.
#include <QAccessible>
#include <QLabel>

#include "app/FormFixture.h"
#include "qt/QtAccess.h"

namespace {

QAccessibleInterface* Accessible(const QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
}

}  // namespace

TEST_F(MainWindow, WindowIsAFrameNamedByItsCaption)
{
    Show();
    QAccessibleInterface* window = Accessible(QtWidget(Form1));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QString::fromUtf8("Bernoulliova lemniskáta"));

    QtWidget(Form1)->showMinimized();  // a taskbar shows the title then; the frame keeps its name
    EXPECT_EQ(window->text(QAccessible::Name), QString::fromUtf8("Bernoulliova lemniskáta"));
}

// Each field is named by its prompt, and the prompt says it labels the field;
// the prompt's text shows as before, with no access key.
TEST_F(MainWindow, FieldsAreNamedByTheirPrompts)
{
    Show();
    const struct {
        TEdit* field;
        TLabel* prompt;
    } rows[] = {{Form1->Edit1, Form1->Label1}, {Form1->Edit2, Form1->Label4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field->Name);
        const auto* label = static_cast<const QLabel*>(QtWidget(row.prompt));
        QAccessibleInterface* field = Accessible(QtWidget(row.field));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->role(), QAccessible::EditableText);
        EXPECT_EQ(field->text(QAccessible::Name), label->text());

        bool labelled = false;
        for (const auto& [other, relation] : field->relations(QAccessible::Label))
            labelled = labelled || other->object() == label;
        EXPECT_TRUE(labelled);
        EXPECT_FALSE(label->text().contains(u'&'));
    }
}

TEST_F(MainWindow, DrawingAreaIsAnImageNamedAndDescribedInCzech)
{
    Show();
    QAccessibleInterface* area = Accessible(QtWidget(Form1->Image1));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->role(), QAccessible::Graphic);
    EXPECT_EQ(area->text(QAccessible::Name), QString::fromUtf8("Kreslicí plocha"));
    EXPECT_EQ(area->text(QAccessible::Description),
              QString::fromUtf8("Zde se kreslí souřadnicové osy a křivka Bernoulliovy lemniskáty."));
}

// The boxes stay alerts that carry their text and their buttons.
TEST_F(MainWindow, ClosingQuestionIsAnAlert)
{
    Show();
    StopTimer();
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QStringList texts;
    const auto answer = AnswerNextBox([&](QMessageBox& box) {
        QAccessibleInterface* alert = Accessible(&box);
        role = alert->role();
        name = alert->text(QAccessible::Name);
        for (int i = 0; i < alert->childCount(); ++i) {
            QAccessibleInterface* child = alert->child(i);
            if (child->role() == QAccessible::StaticText && !child->text(QAccessible::Name).isEmpty())
                texts << child->text(QAccessible::Name);
            for (int j = 0; j < child->childCount(); ++j)
                if (child->child(j)->role() == QAccessible::PushButton)
                    texts << child->child(j)->text(QAccessible::Name);
        }
        ::PressKey(box, Qt::Key_Escape);
    });
    Click(Form1->Button2);
    EXPECT_EQ(role, QAccessible::AlertMessage);
    EXPECT_EQ(name, "Confirm");
    EXPECT_EQ(texts, (QStringList{QString::fromUtf8("Opravdu chcete skončit?"), "Yes", "No"}));
}
