// A panel on a driver that answers at once, logging into a real, shown log
// pane with the port open: what every panel benchmark stands on. The
// benchmark's driver is installed before the panel's controls are created.
#pragma once

#include "perf/LogPaneSink.h"
#include "support/TestContext.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "ui/shell/CProcessView.h"

#include <utility>

namespace testing_support {

template <class Panel>
struct PanelBench {
    template <class... Args>
    explicit PanelBench(void (*installDriver)(), Args &&...args) : panel(std::forward<Args>(args)...) {
        installDriver();
        SetPortOpen(true);
        view.resize(1280, 260);
        view.show();
        panel.Create(testing_support::TestContext());
        panel.show();
    }

    RecordingHost host;
    CProcessView view{testing_support::TestContext()};
    LogPaneSink sink{view};
    Panel panel;
};

} // namespace testing_support
