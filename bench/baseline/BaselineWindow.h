#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class BitmapView;

// The program's window as a plain Qt program would build it: the same six
// labels, group box, two fields, three buttons and drawing area, at the same
// places, with the same texts, font sizes and colours, the face set once on
// the application. A plain 1 ms QTimer draws the lemniscate on the bitmap,
// one 2-pixel QPainter line per tick. Tab order: t field, OK, "Nové zadání",
// a field, "Konec", as in the program. "Nové zadání" does nothing here;
// "Konec" closes the window without asking.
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
