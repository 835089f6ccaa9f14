# Stands in for a check of the report files when the build found no Python 3: it fails and says
# so, since a check that is not run would pass unseen. scripts/setup installs Python.
message(FATAL_ERROR "${WHAT}: Python 3 was not found when the build was configured; run scripts/setup (it installs python3) and configure again.")
