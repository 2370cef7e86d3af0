#pragma once

#include <QFileSystemWatcher>
#include <QObject>

namespace mousedeck::app {
class Simulation;
}

namespace mousedeck::ui {

// Another process may play the simulated mouse (`mousedeckctl sim receiver
// unplug`): when its state file is replaced, this window's mouse takes the
// change at once, with no timer waking the idle program.
class SimulationFollower : public QObject {
    Q_OBJECT
public:
    explicit SimulationFollower(app::Simulation& simulation, QObject* parent = nullptr);

private:
    QFileSystemWatcher watcher_;
};

}  // namespace mousedeck::ui
