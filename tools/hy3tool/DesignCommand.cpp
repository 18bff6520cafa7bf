/*
 * Loads one ticket design and reports either its size and contents or the reason it was refused.
 * The reader returns a design or an error; an error goes to standard error with status 1, and a
 * good design is counted up by summary and printed after its path.
 */
#include "DesignCommand.h"

#include "Commands.h"
#include "Output.h"
#include "preview/core/DesignFile.h"

#include <variant>

namespace q58::hy3 {
namespace {

QString summary(const PluginDesign& d)
{
    int texts = 0, lines = 0, boxes = 0, barcodes = 0;
    for (const DesignItem& item : d.items) {
        // Each test yields 0 or 1, so an item adds to the count of the type it holds. The total
        // printed below is the size of the list, not the sum of these counts.
        texts += std::holds_alternative<TextItem>(item);
        lines += std::holds_alternative<LineItem>(item);
        boxes += std::holds_alternative<BoxItem>(item);
        barcodes += std::holds_alternative<BarcodeItem>(item);
    }
    return QStringLiteral("OK: %1 x %2, %3 items (%4 text, %5 line, %6 box, %7 barcode), %8 companies")
        .arg(d.properties.PreviewWidth)
        .arg(d.properties.PreviewHeight)
        .arg(d.items.size())
        .arg(texts)
        .arg(lines)
        .arg(boxes)
        .arg(barcodes)
        .arg(d.companies.size());
}

} // namespace

int design(const QStringList& args)
{
    if (args.size() != 1) return usage();
    const QString& path = args[0];
    const DesignOrError read = readPluginDesign(path);
    if (const auto* error = std::get_if<DesignError>(&read)) {
        // The reason stays on one line, whatever the file held.
        printLine(stderr, describeDesignError(path, *error));
        return 1;
    }
    out(path + QStringLiteral(": ") + summary(std::get<PluginDesign>(read)) + QLatin1Char('\n'));
    return 0;
}

} // namespace q58::hy3
