#include "app/Windows.h"

#include "app/OptionsApplier.h"
#include "app/frmCtl.h"
#include "panel/Form1.h"
#include "settings/OptionsStore.h"
#include "settings/frmOption.h"

#include <QDate>

namespace q58::win {
namespace {
// Owned here; created lazily so that the start-up order decides when. Plain
// pointers on purpose: windows must never be destroyed by static destruction
// at exit, when the application object may be gone or the display lost
// (the process ending is their end); destroyAll() deletes them explicitly.
q58::Form1* g_form1 = nullptr;
q58::frmCtl* g_ctl = nullptr;
q58::frmOption* g_option = nullptr;
q58::OptionsStore* g_options = nullptr;

template <typename T> void destroy(T*& window)
{
    delete window;
    window = nullptr;
}
} // namespace

q58::Form1& Form1()
{
    if (!g_form1) g_form1 = new q58::Form1();
    return *g_form1;
}

q58::frmCtl& frmCtl()
{
    // Its load runs on first access, once the window is reachable here (the
    // load may itself reach the control panel again).
    if (!g_ctl) {
        g_ctl = new q58::frmCtl();
        g_ctl->Form_Load();
    }
    return *g_ctl;
}

q58::OptionsStore& options()
{
    if (!g_options) {
        g_options = new q58::OptionsStore(q58::Options::firstStart(QDate::currentDate()));
        QObject::connect(g_options, &q58::OptionsStore::applied, g_options,
                         [](const q58::Options& now) { q58::applyOptions(now); });
    }
    return *g_options;
}

q58::frmOption& frmOption()
{
    if (!g_option) g_option = new q58::frmOption(options());
    return *g_option;
}

bool hasForm1()
{
    return g_form1 != nullptr;
}
bool hasFrmCtl()
{
    return g_ctl != nullptr;
}
bool hasFrmOption()
{
    return g_option != nullptr;
}

void destroyAll()
{
    destroy(g_option);
    destroy(g_ctl);
    destroy(g_form1);
    destroy(g_options);
}

} // namespace q58::win
