#pragma once
// Layer-internal: runs a message box the way every modal box of ours runs.
#include <QMessageBox>
#include <optional>

#include "common/FocusRecord.h"

class ModalBox final : public QMessageBox {
public:
    // The buttons get a style of our own before any is added, so that their
    // order and look do not follow the desktop's theme. The box is transient
    // for the active window of ours, or else for the main window, so that
    // window managers and Wayland compositors keep it with that window; an
    // ownerless box belongs to none, and is modal to all of them.
    ModalBox(Icon icon, const QString& title, const QString& text, bool ownerless);
    bool ClosedItself() const { return closedItself_; }

    // Adds a standard button with the program's text for it, whatever the
    // desktop's theme would say ("&OK" under GNOME).
    QPushButton* AddButton(StandardButton button, const QString& text);

    // The focused-window record names the box while it is open and is put
    // back afterwards, and the focus returns to the control that had it, so
    // that closing a box never counts as a new activation.
    int Run();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The box's own title bar, where it draws one: its close button.
    QRect CloseButton() const;

    bool ownTitleBar_ = false;
    bool closePressed_ = false;
    bool closedItself_ = false;
    std::optional<FocusRecord::Scope> focusScope_;
};
