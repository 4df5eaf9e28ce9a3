// md2stage's one application object. Its construction, before WinMain runs,
// makes it the frame's theApp.
#include "viewer/MD2App.h"

namespace {

MD2App application;

} // namespace
