/*
 * On start, puts the server straight into its running state, without the start-up sequence, and
 * shows the onward cable only when runs count double by the console's own test.
 */
#include "stages/7f/_7f_server_east_controller.h"

#include "stages/7f/console_indicator_controller.h"
#include "stages/7f/server_controller.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_7f_server_east_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_7f_server_east_controller, scServer, goNextConnector);
}

void _7f_server_east_controller::_Start() {
    if (ServerController* server = scServer.get()) server->ActivateServerInit();
    if (console_indicator_controller::IsDoubled(Status())) Show(goNextConnector);
}

}  // namespace vemra
