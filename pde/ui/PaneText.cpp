#include "PaneText.h"

#include "PDEBundle.h"

wxString PaneText(const Bundle* bundle, const char* key, const char* table)
{
    const CFString text = table != nullptr
                              ? PDEBundle::CopyLocalizedCFStringFromFile(key, table, bundle)
                              : PDEBundle::CopyLocalizedCFString(key, bundle);
    return wxString::FromUTF8(text.IsNull() ? key : text.ToUtf8().c_str());
}
