#include "platform/Dialogs.h"

#include "common/Toolkit.h"
#include "platform/TApplication.h"

// Captioned with the title, or with nothing where no application is made yet.
void ShowMessage(std::u16string_view message)
{
    Toolkit::ShowMessageBox(Application ? Application->Title() : String(), message);
}
