#pragma once
// 7F server east: its server always runs. With the shaft low and the 8F key hole
// joined, a cable runs on from it.
#include "core/stage_object.h"

namespace vemra {

class ServerController;

class _7f_server_east_controller : public StageObject {
    VEMRA_COMPONENT(_7f_server_east_controller)
public:
    Handle<ServerController> scServer;
    Handle<GameObject> goNextConnector;

protected:
    void _Start() override;
};

}  // namespace vemra
