#include "DesignCommand.h"

#include "Commands.h"
#include "preview/core/DesignFile.h"

#include <cstdio>
#include <variant>

namespace q58::hy3 {
namespace {

void print(std::FILE* to, const QString& line)
{
    const QByteArray utf8 = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), to);
}

QString summary(const PluginDesign& d)
{
    int texts = 0, lines = 0, boxes = 0, barcodes = 0;
    for (const DesignItem& item : d.items) {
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
        QString line = describeDesignError(path, *error);
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        print(stderr, line);
        return 1;
    }
    print(stdout, path + QStringLiteral(": ") + summary(std::get<PluginDesign>(read)));
    return 0;
}

} // namespace q58::hy3
