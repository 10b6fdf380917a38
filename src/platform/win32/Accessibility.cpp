/*
 * Attaches a name, and where wanted a description and the picture role, to a window through the
 * system's annotation service. The service is a COM object, so COM must be initialised on the
 * calling thread; it is released once the properties are set.
 */
#include "win32/Accessibility.h"

#include <oleacc.h>

#include <string>

#include "win32/Native.h"

void AnnotateAccessible(HWND window, const String& name, const String& description, bool graphic)
{
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services))))
        return;
    services->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, Wide(name));
    // Without a description the property is left unset, not set to an empty text.
    if (!description.empty())
        services->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION, Wide(description));
    if (graphic) {
        VARIANT role;
        VariantInit(&role);
        role.vt = VT_I4;
        role.lVal = ROLE_SYSTEM_GRAPHIC;
        services->SetHwndProp(window, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, role);
    }
    services->Release();
}
