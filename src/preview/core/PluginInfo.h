/*
 * A plain record of integers, all starting at 0, that a design fills and preview callers read.
 */
#pragma once
#include <cstdint>

namespace q58 {

// Fourteen signed 32-bit fields describing a ticket-preview plug-in.
struct PluginInfo
{
    int32_t Reserved = 0;
    int32_t PreviewWidth = 0;
    int32_t PreviewHeight = 0;
    int32_t DatePrint = 0;
    int32_t TimePrint = 0;
    int32_t RoutePrint = 0;
    int32_t StopNamePrint = 0;
    int32_t BarcodePrint = 0;
    int32_t BarcodeCount = 0;
    // Its digit count sets the route's width in scheme 2 barcodes: 250 means three digits.
    int32_t RouteMax = 0;
    int32_t BarcodeScheme = 0;
    int32_t StopRangeFirst = 0;
    int32_t StopRangeLast = 0;
    int32_t CompanyCount = 0;
};

} // namespace q58
