/*
 * Reports the size given at construction, 96 dots per inch and a pixel ratio of one to whatever
 * paints on the device, and leaves every other metric to QPaintDevice.
 */
#include "enginedevice.h"

namespace testkit {

EngineDevice::EngineDevice(const QSize& size, QPaintEngine& engine)
    : mSize(size)
    , mEngine(engine)
{
}

int EngineDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return mSize.width();
    case PdmHeight:
        return mSize.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    // With a ratio of 1, the scaled ratio is the scale factor itself.
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace testkit
