# fish completion for vrediteli. A new command is one more line under "Commands" and its
# options one line each, with -n "__fish_seen_subcommand_from COMMAND".

set -l commands catalogue match find overlap history changes

complete -c vrediteli -f

# Commands
complete -c vrediteli -n "not __fish_seen_subcommand_from $commands" -a catalogue -d 'List the specialties of the catalogue page'
complete -c vrediteli -n "not __fish_seen_subcommand_from $commands" -a match -d 'Cross-match two lists into the three result files'
complete -c vrediteli -n "not __fish_seen_subcommand_from $commands" -a find -d 'Find a name in two lists'
complete -c vrediteli -n "not __fish_seen_subcommand_from $commands" -a overlap -d 'Count the shared lines of every two specialties'
complete -c vrediteli -n "not __fish_seen_subcommand_from $commands" -a history -d 'List the snapshots kept in the history'
complete -c vrediteli -n "not __fish_seen_subcommand_from $commands" -a changes -d 'What changed between two snapshots of a list'

# Every form
complete -c vrediteli -l site-root -x -a 'http:// https://' -d 'Scheme, host and port of the admissions site'
complete -c vrediteli -l ca-file -r -F -d 'Also trust the certificate authorities in a PEM file'
complete -c vrediteli -l proxy -x -a 'http:// https:// socks5://' -d 'Go through this proxy'
complete -c vrediteli -l no-proxy -d 'Connect directly, whatever the environment says'
complete -c vrediteli -l lang -x -a 'ru uk en' -d 'The language of the window'
complete -c vrediteli -s h -l help -d 'Show the help'
complete -c vrediteli -s v -l version -d 'Show the version'

# Every command
complete -c vrediteli -n "__fish_seen_subcommand_from $commands" -l quiet -d 'No progress on standard error'
complete -c vrediteli -n "__fish_seen_subcommand_from $commands" -l history -r -F -d 'Keep the history in this file'
complete -c vrediteli -n "__fish_seen_subcommand_from $commands" -l no-history -d 'Keep no history'
complete -c vrediteli -n "__fish_seen_subcommand_from $commands" -l offline -d 'Use the history when a page cannot be fetched'

# Options of one command
complete -c vrediteli -n "__fish_seen_subcommand_from catalogue match find overlap history changes" -l json -d 'Print one JSON document'
complete -c vrediteli -n "__fish_seen_subcommand_from match find" -l file1 -r -F -d 'List 1 from a text file'
complete -c vrediteli -n "__fish_seen_subcommand_from match find" -l file2 -r -F -d 'List 2 from a text file'
complete -c vrediteli -n "__fish_seen_subcommand_from find" -l all -d 'Every list of the catalogue'
complete -c vrediteli -n "__fish_seen_subcommand_from match" -l output-dir -x -a '(__fish_complete_directories)' -d 'Where the result folder goes'
complete -c vrediteli -n "__fish_seen_subcommand_from overlap" -l csv -r -F -d 'Also write the figures of every pair to a file'
complete -c vrediteli -n "__fish_seen_subcommand_from overlap" -l matrix -d 'The counts as a matrix'
complete -c vrediteli -n "__fish_seen_subcommand_from changes" -l from -x -d 'The earlier snapshot (id or time)'
complete -c vrediteli -n "__fish_seen_subcommand_from changes" -l to -x -d 'The later snapshot (id or time)'

# Operands of match and find may be list files.
complete -c vrediteli -n "__fish_seen_subcommand_from match find" -F
