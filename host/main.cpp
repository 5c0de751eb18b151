// runner: the desktop host. See Host.h and `runner --help`.
#include <iostream>
#include <string>
#include <vector>

#include "AppFactory.h"
#include "GameDumps.h"
#include "Host.h"

int main(int argc, char** argv) {
    Host host(createApplication);
    registerGameDumps(host);
    return host.main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
