#include "app/Windows.h"

#include "app/frmCtl.h"
#include "panel/Form1.h"
#include "settings/frmOption.h"

#include <memory>

namespace q58::win {
namespace {
// Owned here; created lazily so that the start-up order decides when.
std::unique_ptr<q58::Form1> g_form1;
std::unique_ptr<q58::frmCtl> g_ctl;
std::unique_ptr<q58::frmOption> g_option;
} // namespace

q58::Form1& Form1()
{
    if (!g_form1) g_form1 = std::make_unique<q58::Form1>();
    return *g_form1;
}

q58::frmCtl& frmCtl()
{
    // Its load runs on first access, once the window is reachable here (the
    // load may itself reach the control panel again).
    if (!g_ctl) {
        g_ctl = std::make_unique<q58::frmCtl>();
        g_ctl->Form_Load();
    }
    return *g_ctl;
}

q58::frmOption& frmOption()
{
    if (!g_option) g_option = std::make_unique<q58::frmOption>();
    return *g_option;
}

bool hasForm1()
{
    return bool(g_form1);
}
bool hasFrmCtl()
{
    return bool(g_ctl);
}
bool hasFrmOption()
{
    return bool(g_option);
}

void destroyAll()
{
    g_option.reset();
    g_ctl.reset();
    g_form1.reset();
}

} // namespace q58::win
