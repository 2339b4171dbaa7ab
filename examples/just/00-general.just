# Recipes that belong to no particular area. They sit in the General tab.

# Release channel the update recipes follow
channel := "stable"

# Show what this machine is running
info:
    @echo "Would print the image name, the {{channel}} channel and the booted deployment"

# Update the system, the Flatpaks and the toolbox containers in one go
update: _check-network
    @echo "Would run: rpm-ostree upgrade"
    @echo "Would run: flatpak update --noninteractive"
    @echo "Would run: distrobox upgrade --all"

# Print the changes between the booted image and the pending one
changelogs:
    @echo "Would compare the package lists of the booted and the staged image"

# Collect logs and system details into a bundle for a bug report
report-bug:
    @echo "Would gather journalctl -b, rpm-ostree status and the hardware list into ~/bug-report.tar.gz"

# Undo the last update and boot the previous image next time
rollback_update:
    @echo "Would run: rpm-ostree rollback"

# Run a few quick health checks
doctor:
    #!/usr/bin/env bash
    echo "Would check the disk space left on /var"
    echo "Would check that the update timer is enabled"
    echo "Would check that no layered package blocks the next update"

_check-network:
    @echo "Would check that the network is up before updating"
