/*
 * Builds one shared, constant set of page markers; the initialisers follow the member order of
 * SeitenMarken, so reorder both together.
 */
#include "seitenmarken.h"

using namespace Qt::StringLiterals;

const SeitenMarken &SeitenMarken::standard()
{
    static const SeitenMarken marken{
        {u"endet"_s, u"ME"_s},
        {u"<td width=\"100%\" class=\"titlepadding\"><h1 class=\"itemtitle\">"_s, u"</h1>"_s},
        {u"<td align=\"right\" nowrap>"_s, u"</td>"_s},
        {u"<b>EUR"_s, u"</b>"_s},
    };
    return marken;
}
