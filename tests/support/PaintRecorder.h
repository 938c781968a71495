#pragma once
// A paint device that keeps what is painted on it, in device coordinates (the painter's
// transformation applied): every text with the left end of its baseline and its font, and
// every line. Nothing is drawn.

#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

namespace tabulon::test {

class PaintRecorder : public QPaintDevice {
public:
    struct Text {
        QPointF at;
        QString text;
        QFont font;
    };

    PaintRecorder();
    ~PaintRecorder() override;
    QPaintEngine* paintEngine() const override;

    std::vector<Text> texts;
    std::vector<QLineF> lines;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<QPaintEngine> engine_;
};

} // namespace tabulon::test
