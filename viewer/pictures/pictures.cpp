// The library holds only resources; Qt adds them to the programs that link it.
