#pragma once
// The route editor's own dialogs. Each is shown through the modal seam
// (modal().exec), so tests answer them without a window.
#include "gtfs/core/GtfsPatterns.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QSpinBox;

namespace q58::editor {

// Fill the selection with one value, or with base + step per stop.
class FillDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit FillDialog(QWidget* parent = nullptr);

    bool byStops() const;
    int value() const;
    int base() const;
    int step() const;

    // For tests and for the window to offer the last choice again.
    void setChoice(bool byStops, int value, int base, int step);

private:
    QButtonGroup* m_mode;
    QSpinBox* m_value;
    QSpinBox* m_base;
    QSpinBox* m_step;
};

// A trip of a timetable feed, chosen from its stop patterns.
class TripDialog final : public QDialog
{
    Q_OBJECT
public:
    TripDialog(const std::vector<gtfs::StopPattern>& patterns, QWidget* parent = nullptr);

    // The chosen pattern's index; -1 when none.
    int chosen() const;
    void choose(int index);
    // Stops with the same fares to every later stop share one ticket number.
    bool group() const;
    void setGroup(bool group);

private:
    QListWidget* m_list;
    QCheckBox* m_group;
};

} // namespace q58::editor
