#pragma once

#include <QPaintDevice>
#include <QSize>

class QPaintEngine;

namespace testkit {

// A paint device of a given size at 96 dots per inch that hands everything
// painted on it to `engine`: what a paint draws, without its pixels.
class EngineDevice : public QPaintDevice
{
public:
    EngineDevice(const QSize& size, QPaintEngine& engine);

    QPaintEngine* paintEngine() const override { return &mEngine; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize mSize;
    QPaintEngine& mEngine;
};

} // namespace testkit
