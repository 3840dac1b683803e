// The marker's "Position" dialog: the one-value edit dialog installed as the plots' marker runner.
#pragma once

class QWidget;

// Installs the runner of "Marker" > "Position": the one-value dialog over `parent`.
void InstallMarkerPositionDialog(QWidget* parent);
