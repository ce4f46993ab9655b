insert into pub_factory (compid, factid, factname, factprop) values ('01', '01', '总部', 1) on conflict do nothing;
