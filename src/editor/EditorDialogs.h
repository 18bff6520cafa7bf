#pragma once
// The route editor's own dialogs. Each is shown through the modal seam
// (modal().exec), so tests answer them without a window.
#include "gtfs/core/GtfsPatterns.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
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

// A trip of a timetable feed, chosen from its stop patterns (a filter
// narrows the list), and where it goes: a new untitled route, or a route
// number and folder to write its files to at once, its announcement file
// with them when asked.
class TripDialog final : public QDialog
{
    Q_OBJECT
public:
    // folder: offered as the folder to write to.
    TripDialog(const std::vector<gtfs::StopPattern>& patterns, const QString& folder,
               QWidget* parent = nullptr);

    // The chosen pattern's index; -1 when none (or it is filtered out).
    int chosen() const;
    void choose(int index);
    // Only the patterns whose line holds the text, ignoring case.
    void setFilter(const QString& text);
    // The indexes of the patterns listed.
    std::vector<int> listed() const;
    // Stops with the same fares to every later stop share one ticket number.
    bool group() const;
    void setGroup(bool group);
    // Empty: a new untitled route. Digits: the route number to write.
    QString routeDigits() const;
    QString folder() const;
    bool writeTape() const;
    void setTarget(const QString& routeDigits, const QString& folder, bool tape);

private:
    void chooseFolder();
    QLineEdit* m_filter;
    QListWidget* m_list;
    QCheckBox* m_group;
    QLineEdit* m_route;
    QLineEdit* m_folder;
    QCheckBox* m_tape;
};

} // namespace q58::editor
