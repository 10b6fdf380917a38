#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class BitmapView;

// What a plain Qt program would do: two fields, an OK button and a bitmap
// that a plain 1 ms QTimer draws the lemniscate on, one 2-pixel QPainter
// line per tick. Tab order: t field, a field, OK.
class BaselineWindow final : public QWidget {
public:
    BaselineWindow();

private:
    void Accept();
    void Tick();
    void DrawSegment();

    QLineEdit* tEdit_;
    QLineEdit* aEdit_;
    BitmapView* view_;
    QImage bitmap_;
    QTimer timer_;
    double t_ = -70.0;
    double tUpper_ = 0.0;
    int a_ = 0;
};
