/*
 * Replays painter calls into the lists of a PaintRecorder. The device hands out its engine, a
 * QPainter drives it, and the engine keeps the last transform it was told of and maps text
 * positions and lines through it before appending them. The engine holds just a reference, so
 * results stay in the device and add up over several paintings.
 */
#include "PaintRecorder.h"

#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>

#include <climits>

namespace tabulon::test {

namespace {

// Takes every feature, so the painter hands over its own coordinates and state unchanged.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(PaintRecorder& device) : QPaintEngine(AllFeatures), device_(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    // The transform comes in only when its dirty flag is set; in between, the stored one stays in
    // force for the draw calls.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        device_.texts.push_back({transform_.map(at), item.text(), item.font()});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            device_.lines.push_back(transform_.map(lines[i]));
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    PaintRecorder& device_;
    QTransform transform_;
};

} // namespace

PaintRecorder::PaintRecorder() : engine_(std::make_unique<RecordingEngine>(*this)) {}
// Defined here, where QPaintEngine is a complete type, as deleting through the unique_ptr needs.
PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const {
    return engine_.get();
}

// A 96-dpi device larger than any page.
int PaintRecorder::metric(PaintDeviceMetric metric) const {
    constexpr int pixels = 10000;
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return pixels;
    case PdmWidthMM:
    case PdmHeightMM:
        // Millimetres at 96 dpi, multiplied before dividing to keep integer precision: 10000 * 254
        // / 960 = 2645.
        return pixels * 254 / 960;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace tabulon::test
