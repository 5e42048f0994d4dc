#!/bin/sh
# Writes N synthetic definitions under <data directory>/World, as a large mod would bring them:
# trait types with modifiers (two thirds) and upgrades that require earlier ones (one third),
# spread over sub-folders, with their English names under <data directory>/Core/Languages. For
# the world-stage load benchmark and by hand:
#   write-synthetic-types.sh <data directory> <N>
set -eu
directory=$1
count=$2
texts="$directory/Core/Languages/English"
mkdir -p "$texts"
printf '<?xml version="1.0" encoding="utf-8"?>\n<language>\n' > "$texts/Traits.xml"
printf '<?xml version="1.0" encoding="utf-8"?>\n<language>\n' > "$texts/Upgrades.xml"
i=0
while [ "$i" -lt "$count" ]; do
    folder=$((i % 30))
    if [ $((i % 3)) -eq 2 ]; then
        mkdir -p "$directory/World/Upgrades/Synthetic$folder"
        required=""
        if [ "$i" -ge 3 ]; then
            required="<requiredUpgrades><upgrade name=\"Synthetic$(( (i - 3) % 30 ))/Upgrade$((i - 3))\"/></requiredUpgrades>"
        fi
        cat > "$directory/World/Upgrades/Synthetic$folder/Upgrade$i.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<upgrade position="$i">
	$required
	<strategyModifiers><modifier><effects><increaseResearchScore add="1"/></effects></modifier></strategyModifiers>
</upgrade>
XML
        printf '\t<entry name="Synthetic%s/Upgrade%s" value="Synthetic upgrade %s"/>\n' "$folder" "$i" "$i" >> "$texts/Upgrades.xml"
    else
        mkdir -p "$directory/World/Traits/Synthetic$folder"
        cat > "$directory/World/Traits/Synthetic$folder/Trait$i.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<trait category="Buff" rankMax="3" visibilityCategory="Unit">
	<modifiers>
		<modifier visible="1">
			<effects>
				<accuracy addMin="1" addMax="$((i % 7 + 1))"/>
				<influence add="0.$((i % 10))"/>
			</effects>
		</modifier>
	</modifiers>
	<perTurnModifiers>
		<modifier><effects><moraleMax add="1"/></effects></modifier>
	</perTurnModifiers>
	<traits><trait name="Hero"/></traits>
</trait>
XML
        printf '\t<entry name="Synthetic%s/Trait%s" value="Synthetic trait %s"/>\n' "$folder" "$i" "$i" >> "$texts/Traits.xml"
    fi
    i=$((i + 1))
done
printf '</language>\n' >> "$texts/Traits.xml"
printf '</language>\n' >> "$texts/Upgrades.xml"
