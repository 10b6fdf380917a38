#pragma once
#include <QImage>
#include <QWidget>

// Copies the dirty part of a bitmap to the screen, unscaled.
class BitmapView final : public QWidget {
public:
    using QWidget::QWidget;
    void SetBitmap(const QImage* bitmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* bitmap_ = nullptr;
};
