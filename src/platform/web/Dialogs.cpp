/*
 * Shows a box by passing it straight to the page's box.
 */
#include "common/Toolkit.h"
#include "web/ModalBox.h"

int Toolkit::RunBox(const BoxSpec& box) { return RunPageBox(box); }
