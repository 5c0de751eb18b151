// What the shell lends the floors below it, which cannot name its scenes and
// screens: the popup table to the bus, the run's scene flow to the run, and
// its exit to the host bridge. GameApplication installs them when it is
// made; tests of the shell and the screens install them in their set-up (the
// run's own tests install a RunFlow of their own). Installing again changes
// nothing.
#pragma once

void installShellHooks();
