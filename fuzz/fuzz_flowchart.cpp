// The flow-chart reader on any bytes: a chart loads whole or is refused with FlowError, and a
// loaded chart saved and loaded again is the same chart, saved as the same bytes.
#include "framework/flow/flowchart.h"
#include "fuzz/fuzzsupport.h"

using namespace torva::flow;
using torva::fuzz::require;

namespace {

bool sameObject(const FlowObject& a, const FlowObject& b) {
    return a.id == b.id && a.text == b.text && a.shape == b.shape && a.rect == b.rect && a.fill == b.fill &&
           a.picture == b.picture && a.image.size() == b.image.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    torva::fuzz::startQt<QGuiApplication>();  // pictures
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FlowChart chart;
    try {
        chart = FlowChart::load(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const FlowError&) {
        return 0;
    }
    const QByteArray saved = chart.save();
    FlowChart again;
    try {
        again = FlowChart::load(saved);
    } catch (const FlowError&) {
        torva::fuzz::broken("a saved chart loads");
    }
    require(again.color == chart.color, "the chart's colour reads back");
    require(again.objects.size() == chart.objects.size(), "every object reads back");
    for (size_t i = 0; i < chart.objects.size(); ++i)
        require(sameObject(again.objects[i], chart.objects[i]), "each object reads back");
    require(again.connections == chart.connections, "every connection reads back");
    require(again.save() == saved, "a chart saves as the same bytes");
    for (const FlowObject& o : chart.objects)
        require(chart.bounds().contains(o.rect), "the bounds hold every object");
    require(chart.indexOf(chart.nextId()) < 0, "a new id is free");
    return 0;
}
