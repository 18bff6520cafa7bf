// The fare panel's stored position.
#include "panel/Form1.h"
#include "settings/mdlIniIoEx.h"

namespace q58 {

void Form1::GetFormInfo() {}
void Form1::SetFormInfo() {}

} // namespace q58
