// Composes one closing text through the library's public headers.
#include <cstdio>
#include <vector>

#include "baixa.h"
#include "field_rules.h"
#include "fields.h"
#include "mac.h"

// The logic's headers are all that linking it puts on the include path.
#if __has_include("Main.h") || __has_include("logic/baixa.h")
#error "linking quintaro_logic put more than its headers on the include path"
#endif
// Nor the tables its own sources share.
#if __has_include("rows.h") || __has_include("tabs.h")
#error "linking quintaro_logic put its own tables on the include path"
#endif

int main()
{
    quintaro::TBaixaFields fields;
    fields.Tecnico = u"Ana";
    const std::vector<quintaro::Text> lines = quintaro::ComposeBaixa(quintaro::tabPAC, quintaro::skCanc, fields);
    const bool composed = lines.size() == 4 && lines[1] == u"Responsável: Ana";
    const bool converted = quintaro::ConvertMAC(u"a4-2b") == u"a4:2b";
    const bool cleared = quintaro::ClearFields(quintaro::tabPAC).size() == 13;  // every field of the PAC tab
    const bool ok = composed && converted && cleared;
    std::puts(ok ? "consumer ok" : "consumer got a wrong answer");
    return ok ? 0 : 1;
}
