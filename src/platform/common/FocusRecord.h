#pragma once
// Layer-internal: the record behind "a window is activated when the focus
// arrives in it while the record names another window or none".

// The last window of ours that had the keyboard focus: a form's window or a
// box, known by its toolkit object's address. Only our own windows and boxes
// change it.
class FocusRecord {
public:
    using Window = const void*;

    // The focus arrived in `window`; true when that changed the record, which
    // makes it an activation.
    bool Note(Window window);
    Window Current() const { return current_; }
    // `window` is going away.
    void Forget(Window window);

    // While a box is open the record names the box, and afterwards the
    // window named before it, so that closing a box never counts as a new
    // activation of the window below. The record goes back when the scope
    // ends, or sooner with Restore: before the box disappears, since the
    // window below is activated as a consequence of the hiding.
    class Scope {
    public:
        Scope(FocusRecord* record, Window box);
        ~Scope() { Restore(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        void Restore();

    private:
        FocusRecord* record_;
        Window saved_ = nullptr;
    };

private:
    Window current_ = nullptr;
};
