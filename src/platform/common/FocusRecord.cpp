/*
 * Keeps the last focused window, and lets a Scope put a box in its place for a while.
 */
#include "common/FocusRecord.h"

bool FocusRecord::Note(Window window)
{
    if (current_ == window)
        return false;
    current_ = window;
    return true;
}

void FocusRecord::Forget(Window window)
{
    if (current_ == window)
        current_ = nullptr;
}

FocusRecord::Scope::Scope(FocusRecord* record, Window box) : record_(record)
{
    if (record_) {
        saved_ = record_->current_;
        record_->current_ = box;
    }
}

void FocusRecord::Scope::Restore()
{
    if (record_)
        record_->current_ = saved_;
    // Makes a second Restore, such as the destructor's, do nothing.
    record_ = nullptr;
}
