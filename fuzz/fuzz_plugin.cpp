// Ticket design files come from wherever the operator picks them: the
// parser, and what a design makes of the drawing call's values, must hold
// up against any bytes.
#include "preview/core/PluginDesign.h"
#include "preview/core/TicketFields.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace q58;
    const DesignOrError r =
        parsePluginDesign(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const auto* design = std::get_if<PluginDesign>(&r);
    if (!design) return 0;
    const TicketValues values[] = {
        {QStringLiteral("市立総合医療センター前"), QStringLiteral("12-20-2026"), QStringLiteral("08:15:00"),
         12, 7, 3, 0},
        {QString(), QStringLiteral("2024/01/05"), QStringLiteral("23:59:59"), INT32_MAX, INT16_MIN, INT16_MAX,
         1},
        {QStringLiteral("x"), QStringLiteral("garbage"), QString(), INT32_MIN, INT16_MAX, 0, INT16_MAX},
    };
    for (const TicketValues& v : values) {
        const QString digits = barcodeDigits(design->properties, v);
        for (const DesignItem& item : design->items) {
            if (const auto* t = std::get_if<TextItem>(&item))
                (void)expandTemplate(t->text, *design, v);
            else if (const auto* b = std::get_if<BarcodeItem>(&item))
                (void)symbolData(b->symbology, digits);
        }
    }
    return 0;
}
