#include "ui/shell/simulation_follower.h"

#include <QFileInfo>

#include "app/simulation.h"
#include "sim/simulated_mouse.h"

namespace mousedeck::ui {

SimulationFollower::SimulationFollower(app::Simulation& simulation, QObject* parent) : QObject(parent) {
    if (simulation.StatePath().empty()) {
        return;
    }
    // Saves replace the file by a rename, which a watch on the file itself
    // would lose: watch its folder.
    watcher_.addPath(QFileInfo(QString::fromStdString(simulation.StatePath())).absolutePath());
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            [&simulation] { simulation.Mouse().FollowStateFile(); });
}

}  // namespace mousedeck::ui
