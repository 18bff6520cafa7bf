/*
 * Holds the options in force and emits changed() only when a set() differs, applied() on each
 * apply().
 */
#include "settings/OptionsStore.h"

namespace q58 {

OptionsStore::OptionsStore(Options initial, QObject* parent) : QObject(parent), m_options(std::move(initial))
{
}

void OptionsStore::set(const Options& options)
{
    if (options == m_options) return;
    m_options = options;
    Q_EMIT changed(m_options);
}

void OptionsStore::apply()
{
    Q_EMIT applied(m_options);
}

} // namespace q58
