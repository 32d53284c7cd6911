// Lets a subsystem library exist before it has sources of its own.
