#include "panel/Form1.h"

namespace q58 {

Form1::Form1()
{
    setFixedSize(711, 344);
}

} // namespace q58
